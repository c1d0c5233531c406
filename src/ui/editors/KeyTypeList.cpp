/*
 * Links list rows to key types by position alone, so the captions must stay in the order of the
 * enum's values: three single entries, four layer switches, four temporary ones.
 */
#include "ui/editors/KeyTypeList.h"

#include <QCoreApplication>

QStringList KeyTypeCaptions() {
    QStringList captions = {QCoreApplication::translate("KeyTypeList", "Macro"),
                            QCoreApplication::translate("KeyTypeList", "Switch to next layer"),
                            QCoreApplication::translate("KeyTypeList", "Switch to previous layer")};
    for (int layer = 1; layer <= 4; ++layer)
        captions << QCoreApplication::translate("KeyTypeList", "Switch to layer %1").arg(layer);
    for (int layer = 1; layer <= 4; ++layer)
        captions << QCoreApplication::translate("KeyTypeList", "Switch to layer %1 temporary")
                        .arg(layer);
    return captions;
}

int KeyTypeIndex(TKeyType keyType) {
    // Row 0 is type 1; types outside the range from ktMacros to ktTemp4 give -1.
    return keyType >= ktMacros && keyType <= ktTemp4 ? keyType - 1 : -1;
}

TKeyType KeyTypeAt(int index) {
    // The inverse of KeyTypeIndex: -1 or a row past the end gives ktNone.
    return index >= 0 && index <= ktTemp4 - 1 ? static_cast<TKeyType>(index + 1) : ktNone;
}
