#pragma once

#include "formats/BinLayoutFormat.h"

// The layout image of keyboard programs 2.8 (layout versions 0x0200 to 0x020A): keys, reader
// and key lock of every layer. Grouped keys store one record for the whole group, and the
// iButton reader and the scroll wheel are neither written nor read.
class TBinLayout28 : public TBinLayoutFormat {
public:
    using TBinLayoutFormat::TBinLayoutFormat;

    QString GetFilter() const override;
    quint16 GetMinVersion() const override { return 0x0200; }
    quint16 GetMaxVersion() const override { return 0x020A; }

protected:
    QString LogName() const override { return QStringLiteral("TBinLayout28"); }
    void SaveLayer(TLayer& layer, int layerIndex) override;
    void SaveLayerHeader(const TLayer& layer) override;
    void LoadLayerHeader(const TLayer& layer, int layerIndex) override;
    void LoadLayer(TLayer& layer) override;
};
