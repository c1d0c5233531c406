/*
 * Builds the magnetic stripe reader as a tree: the reader owns a sound and a track list, and each
 * track owns its prefix and suffix codes. The constructors create these children with their parent
 * as owner, so the raw pointers are freed with the parent and need no delete.
 */
#include "model/MSR.h"

#include "model/AssignCopies.h"

TMSRTrack::TMSRTrack(TMComponent* owner)
    : TMComponent(owner), prefix_(new TScanCodes(this)), suffix_(new TScanCodes(this)) {
    prefix_->SetCaption(QStringLiteral("Prefix"));
    suffix_->SetCaption(QStringLiteral("Suffix"));
}

bool TMSRTrack::Check(int& errorCount) {
    // Both results are stored first, since joining the calls with && would skip the suffix after a
    // bad prefix.
    const bool prefixValid = prefix_->CheckSequence(errorCount);
    const bool suffixValid = suffix_->CheckSequence(errorCount);
    return prefixValid && suffixValid;
}

void TMSRTrack::Clear() {
    prefix_->Clear();
    suffix_->Clear();
    enabled_ = true;
}

void TMSRTrack::Assign(const TMSRTrack& source) {
    enabled_ = source.enabled_;
    prefix_->Assign(*source.prefix_);
    suffix_->Assign(*source.suffix_);
}

TMSRTrack* TMSRTracks::Add() {
    auto* track = new TMSRTrack(this);
    // The constructor has already appended the track, so Count includes it.
    track->SetCaption(QStringLiteral("%1 %2").arg(QStringLiteral("Track")).arg(Count()));
    return track;
}

void TMSRTracks::Assign(const TMSRTracks& source) {
    AssignCopies(*this, source);
}

TMSR::TMSR(TMComponent* owner)
    : TMComponent(owner), notes_(new TNotes(this, QStringLiteral("Sound"))),
      tracks_(new TMSRTracks(this)) {
    SetCaption(QStringLiteral("Magnetic stripe reader"));
    for (int i = 0; i < TrackCount; ++i)
        tracks_->Add();
}

// False after Clear, which turns lockOnErr_ on.
bool TMSR::IsDefault() const {
    if (!notes_->IsEmpty() || sendEnter_ || lockOnErr_ || !lightIndication_ ||
        tracks_->Count() != TrackCount)
        return false;
    for (int i = 0; i < tracks_->Count(); ++i) {
        if (!tracks_->Items(i)->IsDefault())
            return false;
    }
    return true;
}

void TMSR::Clear() {
    // Tracks are cleared in place; tracks_->Clear() would destroy them.
    for (int i = 0; i < tracks_->Count(); ++i)
        tracks_->Items(i)->Clear();
    notes_->Clear();
    sendEnter_ = false;
    lockOnErr_ = true;
}

void TMSR::Assign(const TMSR& source) {
    if (&source == this)
        return;
    notes_->Assign(*source.notes_);
    tracks_->Assign(*source.tracks_);
    sendEnter_ = source.sendEnter_;
    lockOnErr_ = source.lockOnErr_;
    lightIndication_ = source.lightIndication_;
}
