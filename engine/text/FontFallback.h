#pragma once
// FontFallback: the ordered list of faces that every font falls back on for characters its own
// face lacks, a content file (content/fonts/Fallback.json):
//   {"type": "FontFallback", "faces": ["fonts/DejaVuSans.ttf", "fonts/Loma.ttf", ...]}
// A face may be one that the build makes (a subset of a large font), found in the build's
// generated content folder.

#include "engine/content/AssetPath.h"
#include "engine/content/SettingsAsset.h"

#include <string_view>
#include <vector>

namespace engine {

class FieldTable;

class FontFallback final : public SettingsAsset {
public:
    static constexpr std::string_view kPath = "fonts/Fallback.json";

    std::vector<AssetPath> faces;

    static const FieldTable& Fields();
};

}  // namespace engine
