#pragma once

#include "model/MComponent.h"
#include "model/Notes.h"
#include "model/ScanCodes.h"

#include <QtGlobal>

// One track of the magnetic stripe reader, with the codes sent around its data.
class TMSRTrack : public TMComponent {
public:
    explicit TMSRTrack(TMComponent* owner = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    TScanCodes* Prefix() const { return prefix_; }
    TScanCodes* Suffix() const { return suffix_; }

    // Enabled, without codes.
    bool IsDefault() const { return enabled_ && prefix_->IsEmpty() && suffix_->IsEmpty(); }
    // Both sequences are checked, also when the prefix fails.
    bool Check(int& errorCount) override;
    void Clear() override;
    void Assign(const TMSRTrack& source);

private:
    bool enabled_ = true;
    TScanCodes* prefix_;
    TScanCodes* suffix_;
};

class TMSRTracks : public TMComponent {
public:
    explicit TMSRTracks(TMComponent* owner = nullptr) : TMComponent(owner) {}

    TMSRTrack* Items(int index) const { return static_cast<TMSRTrack*>(TMComponent::Items(index)); }
    // A new track captioned by its number ("Track 1" for the first).
    TMSRTrack* Add();
    void Clear() override { DestroyChildren(); }
    void Assign(const TMSRTracks& source);
};

// The magnetic stripe reader section of a layer: a sound, three tracks and a few switches.
class TMSR : public TMComponent {
public:
    static constexpr int TrackCount = 3;

    explicit TMSR(TMComponent* owner = nullptr);

    TNotes* Notes() const { return notes_; }
    TMSRTracks* Tracks() const { return tracks_; }
    // "Send ENTER after data"
    bool SendEnter() const { return sendEnter_; }
    void SetSendEnter(bool sendEnter) { sendEnter_ = sendEnter; }
    // "Stop on error"
    bool LockOnErr() const { return lockOnErr_; }
    void SetLockOnErr(bool lockOnErr) { lockOnErr_ = lockOnErr; }
    // "Flash leds on successful read"
    bool LightIndication() const { return lightIndication_; }
    void SetLightIndication(bool lightIndication) { lightIndication_ = lightIndication; }
    // Where the binary writers put this section's data; not copied.
    quint16 Address() const { return address_; }
    void SetAddress(quint16 address) { address_ = address; }

    // Every field as in a new reader: no sound, three enabled tracks without codes, and of
    // the switches only the light indication on.
    bool IsDefault() const;
    // Clears the tracks and the sound; note that a cleared reader stops on errors while a
    // new one does not, and the light indication stays as it is.
    void Clear() override;
    void Assign(const TMSR& source);

private:
    TNotes* notes_;
    TMSRTracks* tracks_;
    bool sendEnter_ = false;
    bool lockOnErr_ = false;
    bool lightIndication_ = true;
    quint16 address_ = 0;
};
