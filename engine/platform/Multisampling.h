#pragma once
// Multisampling (anti-aliased edges) as a setting: how many samples a pixel the window or the
// offscreen target is drawn with. A software rasteriser pays for each sample with its frame
// time (4x costs it a third to half of a frame), so "automatic" leaves it off there.

#include <string>

namespace engine {

/// Asked-for samples a pixel: 0 (off), 2 or 4, or kMsaaAutomatic.
inline constexpr int kMsaaAutomatic = -1;

/// True for the sample counts the renderer takes: 0, 2 and 4.
inline bool IsMsaaSetting(int samples) { return samples == 0 || samples == 2 || samples == 4; }

/// True when the current OpenGL context draws on the CPU (llvmpipe, softpipe, SwiftShader).
bool IsSoftwareRasteriser();

/// The samples to draw with for `asked` (0, 2, 4 or kMsaaAutomatic): automatic is 4 on a GPU
/// and 0 on a software rasteriser (IsSoftwareRasteriser, asked once per context); an explicit
/// count is kept.
int ChooseMsaa(int asked, bool softwareRasteriser);

}  // namespace engine
