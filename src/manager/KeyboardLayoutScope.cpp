/*
 * Picks the comparison scope from the binary format chosen for a version: dsImage30 for the 3.0
 * image, else dsImage28, also for 1.3.
 */
#include "manager/KeyboardLayoutScope.h"

#include "formats/BinLayout30.h"
#include "manager/KeyboardManager.h"

TDiffScope KeyboardLayoutScope(TKeyboardManager& manager, quint16 programVersion) {
    return dynamic_cast<const TBinLayout30*>(&manager.GetBinFormat(programVersion)) ? dsImage30
                                                                                    : dsImage28;
}
