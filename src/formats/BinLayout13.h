#pragma once

#include "formats/BinLayout28.h"

// The layout image of keyboard programs 1.3 (layout versions below 0x0200): the 2.8 image
// under another version range.
class TBinLayout13 : public TBinLayout28 {
public:
    using TBinLayout28::TBinLayout28;

    QString GetFilter() const override {
        return QStringLiteral("Tastix image, program 1.3 (*.bin)|*.bin");
    }
    quint16 GetMinVersion() const override { return 0x0100; }
    quint16 GetMaxVersion() const override { return 0x01FF; }
};
