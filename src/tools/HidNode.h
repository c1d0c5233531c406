#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class TKeyboardSimulator;

// The simulated keyboard as the Linux hidraw driver shows a USB keyboard: a report descriptor,
// its bus identity, and feature reports that carry the protocol frames. The firmware collects
// the request frame from the data bytes of SET_FEATURE reports and hands its answer out in
// GET_FEATURE reports, report identifier byte first as hidraw passes it. The device leaves the
// bus while the keyboard restarts; a handle opened before a restart is dead afterwards (ENODEV),
// as the handle of a USB device that re-enumerated is. Not thread-safe.
class THidNode {
public:
    static constexpr uint16_t VendorId = 0x04B4;
    static constexpr uint16_t ProductId = 0x0100;
    // The feature report length counts the report identifier byte, as the HID capabilities do.
    static constexpr int DefaultFeatureSize = 9;
    static constexpr int MinFeatureSize = 2;
    static constexpr int MaxFeatureSize = 4096;

    // renumber: the keyboard comes back from each restart as the next node, hidraw1, hidraw2,
    // ..., as a USB keyboard that re-enumerates while its old node is held gets a new minor.
    THidNode(std::shared_ptr<TKeyboardSimulator> simulator, int featureSize, bool renumber = false);

    int FeatureSize() const { return featureSize_; }
    // The node's current file name, "hidraw0" unless renumbered.
    QString NodeName() const;
    // The USB physical path that HIDIOCGRAWPHYS reports: the same port whatever the node.
    static QString Phys() { return QStringLiteral("usb-tastix-sim-1/input0"); }
    // One vendor feature report of FeatureSize() - 1 data bytes, no report identifiers.
    QByteArray ReportDescriptor() const;
    QString Name() const;

    // Whether the device is on the bus. A look for the node while the keyboard is unplugged
    // counts as an attempt to reach it.
    bool Present();
    // A handle for one opening of the node; nothing when the device is not on the bus.
    bool Open(int& handle);

    // The hidraw feature calls; both return the byte count or a negative errno.
    int SetFeature(int handle, const uint8_t* report, size_t length);
    int GetFeature(int handle, uint8_t* report, size_t length);

private:
    bool Alive(int handle) const;
    void ResetFirmwareBuffers();
    void Exchange();

    std::shared_ptr<TKeyboardSimulator> simulator_;
    const int featureSize_;
    const bool renumber_;
    const int firstBoot_;
    // The boot of the keyboard the buffers below belong to.
    int bufferBoot_ = -1;
    QByteArray request_;
    QByteArray answer_;
    qsizetype answerRead_ = 0;
    bool answered_ = false;
    // The boot that produced answer_: its handles may still read it once the keyboard restarts
    // (the host reads the answer before the device drops off the bus) until they write again.
    int answerBoot_ = -1;
};
