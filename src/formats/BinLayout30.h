#pragma once

#include "formats/BinLayoutFormat.h"

class TIButton;
class TIButtonKey;
class TScrollWheel;
class TWheelItem;

// The layout image of keyboard programs 3.0 and later (layout version 0x020B and up): the
// 2.8 image plus the iButton reader and the scroll wheel of every layer.
class TBinLayout30 : public TBinLayoutFormat {
public:
    using TBinLayoutFormat::TBinLayoutFormat;

    QString GetFilter() const override;
    quint16 GetMinVersion() const override { return 0x020B; }
    quint16 GetMaxVersion() const override { return 0xFFFF; }

protected:
    QString LogName() const override { return QStringLiteral("TBinLayout30"); }
    void SaveLayer(TLayer& layer, int layerIndex) override;
    void SaveLayerHeader(const TLayer& layer) override;
    void LoadLayerHeader(const TLayer& layer, int layerIndex) override;
    void LoadLayer(TLayer& layer) override;
    void OnReadError(const EReadError& error) const override;

private:
    void SaveIButton(TIButton& iButton);
    void SaveIButtonKeys(const TIButton& iButton);
    void SaveIButtonKey(const TIButtonKey& key);
    void SaveScrollWheel(TScrollWheel& wheel);
    void SaveWheelItem(const TWheelItem& item);

    void LoadIButton(TIButton& iButton);
    void LoadIButtonKeys(TIButton& iButton);
    void LoadIButtonKey(TIButtonKey& key);
    void LoadScrollWheel(TScrollWheel& wheel);
    void LoadWheelItem(TWheelItem& item, bool wordForm);
};
