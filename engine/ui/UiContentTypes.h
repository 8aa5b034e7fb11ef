#pragma once
// Registers the UI toolkit's components with the content loader, so scenes and templates can
// hold canvases, rect transforms, images, labels, groups and controls by name.

namespace engine {

class ContentRegistry;

void RegisterUiContentTypes(ContentRegistry& registry);

}  // namespace engine
