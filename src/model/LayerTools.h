#pragma once

class TKBLayout;

// Whole-layer edits, each inside one update of the layout. Layers are counted from 0; a layer
// the layout lacks raises EError "List index out of bounds (n)".
namespace LayerTools {

// The target layer becomes a copy of the source: keys (by cell) and sections.
void CopyLayer(TKBLayout& layout, int from, int to);
void SwapLayers(TKBLayout& layout, int first, int second);
// Every key of the layer does nothing; its sections send and play nothing, keeping their key
// lock positions, reader tracks and switches.
void ClearLayer(TKBLayout& layout, int index);

} // namespace LayerTools
