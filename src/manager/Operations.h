#pragma once

#include "manager/FirmwareUpdate.h"
#include "manager/Operation.h"

#include <QString>
#include <memory>

class TKeyboardManager;

// What every operation shares: the manager it calls, whose progress tracker Cancel stops.
class TManagerOperation : public IOperation {
public:
    explicit TManagerOperation(TKeyboardManager& manager) : manager_(manager) {}
    void Cancel() override;

protected:
    TKeyboardManager& manager_;
};

// Reads the keyboard's layout into a new, empty layout that the manager created.
class TReadLayoutOperation : public TManagerOperation, public ILayoutOperation {
public:
    TReadLayoutOperation(TKeyboardManager& manager, TKBLayout& layout)
        : TManagerOperation(manager), layout_(layout) {}
    void Execute() override;
    QString Name() const override;
    TKBLayout* GetLayout() const override { return &layout_; }

private:
    TKBLayout& layout_;
};

// Writes a copy of the layout taken when the job is made: the user may go on editing while
// the worker builds the image, and the keyboard gets what the layout held at the start.
class TWriteLayoutOperation : public TManagerOperation {
public:
    // With refuse, the write fails with EWriteRefused where the manager finds fault with it.
    TWriteLayoutOperation(TKeyboardManager& manager, const TKBLayout& layout, bool refuse = false);
    ~TWriteLayoutOperation() override;
    void Execute() override;
    QString Name() const override;
    // The layout as written, with the keyboard's program version and key slots.
    const TKBLayout& Written() const { return *layout_; }
    // The size of the image written, once the job has succeeded.
    int ImageSize() const { return imageSize_; }

private:
    std::unique_ptr<TKBLayout> layout_;
    bool refuse_;
    int imageSize_ = 0;
};

// The four file operations: one file name each.
class TFileOperation : public TManagerOperation {
public:
    TFileOperation(TKeyboardManager& manager, QString fileName)
        : TManagerOperation(manager), fileName_(std::move(fileName)) {}
    const QString& FileName() const { return fileName_; }

protected:
    QString fileName_;
};

// Writes a program; with convertLayout, a layout in an image the new program does not read is
// rewritten at once.
class TWriteFirmwareFileOperation : public TFileOperation {
public:
    TWriteFirmwareFileOperation(TKeyboardManager& manager, QString fileName,
                                bool convertLayout = false)
        : TFileOperation(manager, std::move(fileName)), convertLayout_(convertLayout) {}
    void Execute() override;
    QString Name() const override;
    // What the update kept, wrote and found, once the job has succeeded.
    const TFirmwareUpdate& Update() const { return update_; }

private:
    bool convertLayout_;
    TFirmwareUpdate update_;
};

// Rewrites the layout a firmware update found in the image the new program reads.
class TConvertLayoutOperation : public TManagerOperation {
public:
    TConvertLayoutOperation(TKeyboardManager& manager, TFirmwareUpdate update)
        : TManagerOperation(manager), update_(std::move(update)) {}
    void Execute() override;
    QString Name() const override;
    const TFirmwareUpdate& Update() const { return update_; }

private:
    TFirmwareUpdate update_;
};

class TWriteMemoryFileOperation : public TFileOperation {
public:
    using TFileOperation::TFileOperation;
    void Execute() override;
    QString Name() const override;
};

class TReadMemoryFileOperation : public TFileOperation {
public:
    using TFileOperation::TFileOperation;
    void Execute() override;
    QString Name() const override;
};

class TReadFirmwareFileOperation : public TFileOperation {
public:
    using TFileOperation::TFileOperation;
    void Execute() override;
    QString Name() const override;
};
