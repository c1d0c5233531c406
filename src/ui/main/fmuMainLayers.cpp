// The main window's layer tools and the marks of keys changed since saving.

#include "model/KBLayout.h"
#include "model/LayerTools.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"

// The menu entries are only the target's name ("Layer 3"): the undo step says what happened.
void TfmMain::CopyLayerTo(int layer) {
    TKBLayout& layout = RequireLayout();
    const int from = layout.LayerIndex();
    stepName_ = tr("Copy layer %1 to layer %2").arg(from + 1).arg(layer + 1);
    LayerTools::CopyLayer(layout, from, layer);
}

void TfmMain::SwapLayerWith(int layer) {
    TKBLayout& layout = RequireLayout();
    const int from = layout.LayerIndex();
    stepName_ = tr("Swap layer %1 with layer %2").arg(from + 1).arg(layer + 1);
    LayerTools::SwapLayers(layout, from, layer);
}

void TfmMain::SetMarkChangedKeys(bool on) {
    markChangedKeys_ = on;
    for (TfmDoc* doc : Documents())
        doc->SetShowChanged(on);
    RefreshCommands();
}
