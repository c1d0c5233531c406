/*
 * Describes a keyboard model as plain data: identity, grid size, built-in peripherals, key
 * positions and descriptive parameters. The setters store what they get and keep no fields in step
 * with each other. Layouts refer to the object itself, so a change made here is seen by the
 * layouts bound to it.
 */
#pragma once

#include "model/KeyDefs.h"
#include "model/KeyboardParams.h"
#include "model/OwnedList.h"

#include <QString>

// One keyboard model definition. Ranges are not checked here: the definition file reader
// refuses values no keyboard can have, and binding a layout to the model checks the layer and
// key lock position counts.
class TKeyboard : public TListItem<TKeyboard> {
public:
    TKeyboard() = default;
    // Layouts point at one particular object, so a copy would be a second definition with the same
    // ID and no layout bound to it.
    TKeyboard(const TKeyboard&) = delete;
    TKeyboard& operator=(const TKeyboard&) = delete;

    // The value TKeyboards searches by; with duplicates the first definition in the list wins.
    int ID() const { return id_; }
    void SetID(int id) { id_ = id; }
    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    // Key columns and rows of the layout grid.
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    // Number of key lock positions.
    int KeyPos() const { return keyPos_; }
    void SetKeyPos(int keyPos) { keyPos_ = keyPos; }
    int Layers() const { return layers_; }
    void SetLayers(int layers) { layers_ = layers; }
    bool HasLeds() const { return hasLeds_; }
    void SetHasLeds(bool hasLeds) { hasLeds_ = hasLeds; }
    bool HasReader() const { return hasReader_; }
    void SetHasReader(bool hasReader) { hasReader_ = hasReader; }
    // The track flags are independent of HasReader(); setting one does not switch the reader on.
    bool Track1() const { return track1_; }
    void SetTrack1(bool enabled) { track1_ = enabled; }
    bool Track2() const { return track2_; }
    void SetTrack2(bool enabled) { track2_ = enabled; }
    bool Track3() const { return track3_; }
    void SetTrack3(bool enabled) { track3_ = enabled; }
    const QString& GroupName() const { return groupName_; }
    void SetGroupName(const QString& groupName) { groupName_ = groupName; }
    // Gives access to the owned list in place, so adding to it changes this model directly.
    TKeyDefs& KeyDefs() { return keyDefs_; }
    const TKeyDefs& KeyDefs() const { return keyDefs_; }
    const QString& InterfaceType() const { return interfaceType_; }
    void SetInterfaceType(const QString& interfaceType) { interfaceType_ = interfaceType; }
    TKeyboardParams& Params() { return params_; }
    const TKeyboardParams& Params() const { return params_; }
    // Separate from ID() and not used by the lookup in TKeyboards.
    int ModelID() const { return modelID_; }
    void SetModelID(int modelID) { modelID_ = modelID; }

private:
    int id_ = 0;
    QString name_;
    int width_ = 0;
    int height_ = 0;
    int keyPos_ = 0;
    // The initial 0 is not a usable count: TLayers::CheckCount refuses it.
    int layers_ = 0;
    // Starts true, unlike the other flags, so a model has LEDs unless told otherwise.
    bool hasLeds_ = true;
    bool hasReader_ = false;
    bool track1_ = false;
    bool track2_ = false;
    bool track3_ = false;
    QString groupName_;
    TKeyDefs keyDefs_;
    QString interfaceType_;
    TKeyboardParams params_;
    int modelID_ = 0;
};
