#include "formats/BinLayout28.h"

#include "model/KBLayout.h"
#include "model/Layers.h"

QString TBinLayout28::GetFilter() const {
    return QStringLiteral("Tastix layout (program 2.8) (*.bin)|*.bin");
}

void TBinLayout28::SaveLayer(TLayer& layer, int layerIndex) {
    LogStep("SaveLayer");
    SetLayerNo(*layer.Keys(), layerIndex);
    SaveKeys(*layer.Keys(), true);
    SaveMSR(*layer.MSR());
    SaveKeyLock(*layer.KeyLock());
}

void TBinLayout28::SaveLayerHeader(const TLayer& layer) {
    LogStep("SaveLayerHeader");
    // One slot per key of the layer; the two words after the sections stay zero.
    SaveKeySlots(*layer.Keys(), layer.Keys()->Count());
    stream_.WriteWord(layer.MSR()->Address());
    stream_.WriteWord(layer.KeyLock()->Address());
}

void TBinLayout28::LoadLayerHeader(const TLayer& layer, int layerIndex) {
    LogStep("LoadLayerHeader");
    SeekLayerHeader(layer, layerIndex);
    LoadKeySlots(*layer.Keys(), layer.Keys()->Count());
    layer.MSR()->SetAddress(ReadAddress());
    layer.KeyLock()->SetAddress(ReadAddress());
}

void TBinLayout28::LoadLayer(TLayer& layer) {
    LogStep("LoadLayer");
    LoadKeys(*layer.Keys());
    LoadMSR(*layer.MSR());
    LoadKeyLock(*layer.KeyLock());
}
