#pragma once
// A running engine with a bubble board built in code: a bubble template whose visual is 2 units
// wide (so the cell pitch is 1), a game container, and helpers that pop bubbles as a player would
// and record the board's trace lines.

#include "board/BliskPlayer.h"
#include "board/BubblesManager.h"
#include "core/LevelManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/Headless.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct BoardFixture : ::testing::Test {
    static constexpr glm::vec4 kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    std::vector<nlohmann::json> lines;  // board trace lines
    engine::TemplateObject bubbleTemplate = MakeBubbleTemplate();
    engine::GameObject* container = nullptr;
    Vorrel::LevelManager* levelManager = nullptr;

    BoardFixture() {
        e->log().echoProblems = false;
        e->time().SetTargetFrameRate(60);
        e->trace().listener = [this](const nlohmann::json& l) {
            if (l["kind"] == "board") lines.push_back(l);
        };
        levelManager = &engine::GameObject::Create("LevelManager").AddComponent<Vorrel::LevelManager>();
        NewLevel();
    }
    ~BoardFixture() override { e.reset(); }

    /// Destroys the level built so far (as a level rebuild does) and starts an empty container.
    void NewLevel() {
        if (container) engine::DestroyImmediate(*container);
        container = &engine::GameObject::Create("Game Container");
        levelManager->gameContainer = &container->transform();
    }

    static engine::TemplateObject MakeBubbleTemplate() {
        engine::TemplateObject root = engine::GameObject::CreateTemplate("Bubble");
        Bubble& bubble = root->AddComponent<Bubble>();
        engine::GameObject& visual = engine::GameObject::Create("Visual", &root->transform());
        visual.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        bubble.visual = &visual.transform();
        return root;
    }

    /// A board of `columns` x `rows` (floats, as content gives them), built as the first frame runs.
    BubblesManager& Board(float columns, float rows) {
        // The board lives in the level, as a level template would hold it.
        BubblesManager& board = engine::GameObject::Create("Board", &container->transform()).AddComponent<BubblesManager>();
        board.bubbleNumber = {columns, rows};
        board.bubbleTemplate = *bubbleTemplate;
        Frames(1);
        return board;
    }
    Bubble& Cell(BubblesManager& board, int column, int row) { return *board.allBubbles.at(column).at(row).Get(); }

    /// Pops the bubbles a player walks over from (column, row), one move a letter: R L U D (+x,
    /// -x, +z, -z); the start cell pops first. Returns the cell the walk ends on.
    std::pair<int, int> Walk(BubblesManager& board, int column, int row, const std::string& moves,
                             const glm::vec4& colour = kYellow) {
        Cell(board, column, row).Pop(colour, false);
        for (char m : moves) {
            column += m == 'R' ? 1 : m == 'L' ? -1 : 0;
            row += m == 'U' ? 1 : m == 'D' ? -1 : 0;
            Bubble& b = Cell(board, column, row);
            if (!b.popped) b.Pop(colour, false);
        }
        return {column, row};
    }

    void Frames(int n) { StepFrames(*e, n); }
    std::vector<nlohmann::json> Lines(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& l : lines)
            if (l["name"] == name) out.push_back(l);
        return out;
    }
    /// The board as text, top row first: '#' popped, '.' not.
    static std::string Picture(BubblesManager& board) {
        std::string out;
        const int rows = int(board.allBubbles.at(0).size());
        for (int y = rows - 1; y >= 0; --y) {
            for (auto& column : board.allBubbles) out += column[size_t(y)].Get()->popped ? '#' : '.';
            out += '\n';
        }
        return out;
    }
};
