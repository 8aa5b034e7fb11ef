// Localisation: splitting the shipped table into its language columns (what the manager does on
// creation, the file read aside) and one text lookup in the language in use.

#include "engine/content/AssetCache.h"
#include "engine/base/SmallFile.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "ui/LanguageManager.h"

#include <benchmark/benchmark.h>

// The file is read once, before the loop, so the timed part is Parse on the same in-memory text
// each iteration. The label takes its language count from the last parse.
static void BM_LocalisationParseShippedTable(benchmark::State& state) {
    std::string table;
    if (!engine::SmallFile::Read(TUNNIX_SOURCE_DIR "/content/text/Localization.tsv", 1 << 20, table).ok()) {
        // SkipWithError only marks the run as skipped and does not leave the function, so the
        // return is needed to keep the loop from running.
        state.SkipWithError("cannot read content/text/Localization.tsv");
        return;
    }
    size_t languages = 0;
    for (auto _ : state) {
        std::vector<Vorrel::LanguageSupported> parsed = Vorrel::LanguageManager::Parse(table, '\n', '\t');
        languages = parsed.size();
        benchmark::DoNotOptimize(parsed.data());
    }
    state.SetLabel(std::to_string(languages) + " languages, " + std::to_string(table.size()) + " bytes");
}
BENCHMARK(BM_LocalisationParseShippedTable)->Unit(benchmark::kMicrosecond);

static void BM_LocalisationGetText(benchmark::State& state) {
    engine::Engine e;
    e.Module<engine::AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    engine::GameObject& go = engine::GameObject::Create("LanguageManager");
    // Inactive while the component is added, so the table path and separator are set before the
    // object is activated.
    go.SetActive(false);
    Vorrel::LanguageManager& m = go.AddComponent<Vorrel::LanguageManager>();
    m.localizationText = {"text/Localization.tsv"};
    m.columnSeparator = '\t';
    go.SetActive(true);
    m.languageID = 8;  // Japanese
    int id = 1;
    for (auto _ : state) {
        const std::string& text = Vorrel::LanguageManager::GetText(id);
        benchmark::DoNotOptimize(text.data());
        // Ids run from 1 to 74 and wrap: 73 gives 74, then 74 gives 1, so successive lookups ask
        // for different texts.
        id = id == 74 ? 1 : id + 1;
    }
}
BENCHMARK(BM_LocalisationGetText);
