/*
 * Builds a dialog caption from its name and, if any keys are selected, the selection's text.
 */
#include "ui/editors/EditorCaption.h"

#include "model/KBLayout.h"
#include "ui/common/ShownMessage.h"

QString EditorCaption(const QString& dialogName, const TKBLayout& layout) {
    if (layout.SelectedKeys().Count() == 0)
        return dialogName;
    return dialogName + QStringLiteral(": ") + ShownMessage(layout.SelectionText());
}
