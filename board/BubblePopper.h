#pragma once
// BubblePopper: the mark bubbles look for on the object whose collider enters them. Only an
// avatar that bears it pops bubbles, on the board and in the maze alike. BliskPlayer bears it (the
// board's avatar, which also gives the pop colour), and so does the maze's TunnixPlayer, so the
// maze avatar is recognised by its own player component and needs no board character beside it.
// An interface, not a component: a lookup by type finds the components that implement it.

class BubblePopper {
public:
    virtual ~BubblePopper() = default;
};
