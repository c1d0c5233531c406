#include "formats/BinLayout28.h"

#include "model/KBLayout.h"
#include "model/Layers.h"

QString TBinLayout28::GetFilter() const {
    return QStringLiteral("Tastix image, program 2.8 (*.bin)|*.bin");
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
    // As many slots as the layer table leaves room for (the device's key count), whatever
    // the layer's own key count; the two words after the sections stay zero.
    SaveKeySlots(*layer.Keys(), keySlots_);
    stream_.WriteWord(layer.MSR()->Address());
    stream_.WriteWord(layer.KeyLock()->Address());
}

void TBinLayout28::LoadLayerHeader(const TLayer& layer, int layerIndex) {
    LogStep("LoadLayerHeader");
    SeekLayerHeader(layer, layerIndex);
    LoadKeySlots(*layer.Keys(), keySlots_);
    layer.MSR()->SetAddress(ReadAddress());
    layer.KeyLock()->SetAddress(ReadAddress());
}

void TBinLayout28::LoadLayer(TLayer& layer) {
    LogStep("LoadLayer");
    LoadKeys(*layer.Keys());
    LoadMSR(*layer.MSR());
    LoadKeyLock(*layer.KeyLock());
}
