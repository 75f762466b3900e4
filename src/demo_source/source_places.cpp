// Which part of a source each line of the demo file written from it comes from.
#include "demo_source/demo_source.h"

namespace {
// Null for an index below 0 or past the end, so a caller can fall back to the part that encloses
// it.
template <typename T>
const T* at(const std::vector<T>& items, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
}
SourcePlace atOr(const std::vector<SourcePlace>& items, int32_t index, SourcePlace otherwise) {
    const SourcePlace* place = at(items, index);
    return place ? *place : otherwise;
}
}  // namespace

// Goes from the outermost part inwards and, where an index leads nowhere, answers with the nearest
// enclosing place: an item falls back to its list, a layer to the scene's layers, a scene to the
// scene count.
SourcePlace DemoSourcePlaces::placeOf(const DemoFileLine& line) const {
    using Part = DemoFileLine::Part;
    using List = DemoFileLine::List;
    if (line.part == Part::Header) return line.item >= 0 && line.item < 5 ? header[static_cast<size_t>(line.item)] : SourcePlace{};
    if (line.part == Part::SceneCount) return sceneCount;
    const Scene* scene = at(scenes, line.scene);
    if (!scene) return sceneCount;
    // The parts that belong to the scene itself are answered before line.layer is looked at, so it
    // need not hold a layer's index for them.
    switch (line.part) {
        case Part::SceneName: return scene->name;
        case Part::BlockCount: return scene->blocks;
        case Part::BlockStart: return atOr(scene->blockStarts, line.item, scene->blocks);
        case Part::BlockEnd: return atOr(scene->blockEnds, line.item, scene->blocks);
        case Part::LayerCount: return scene->layers;
        default: break;
    }
    const Layer* layer = at(scene->layerPlaces, line.layer);
    if (!layer) return scene->layers;
    switch (line.part) {
        case Part::LayerName: return layer->table;
        case Part::VariableCount: return layer->variableCount;
        case Part::Variable: return atOr(layer->variables, line.item, layer->variableCount);
        default: break;
    }
    // What is left belongs to one of the layer's three lists; whatever is neither Script nor
    // Plugins counts as the loading lines.
    const SourcePlace list = line.list == List::Script ? layer->script : line.list == List::Plugins ? layer->plugins : layer->loading;
    const std::vector<SourcePlace>& items =
        line.list == List::Script ? layer->scriptItems : line.list == List::Plugins ? layer->pluginItems : layer->loadingItems;
    // A part of a list other than an item stands at the list itself.
    return line.part == Part::ListItem ? atOr(items, line.item, list) : list;
}
