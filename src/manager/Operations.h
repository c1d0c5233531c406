#pragma once

#include "manager/Operation.h"

#include <QString>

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
    TKBLayout* GetLayout() const override { return &layout_; }

private:
    TKBLayout& layout_;
};

class TWriteLayoutOperation : public TManagerOperation {
public:
    TWriteLayoutOperation(TKeyboardManager& manager, TKBLayout& layout)
        : TManagerOperation(manager), layout_(layout) {}
    void Execute() override;

private:
    TKBLayout& layout_;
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

class TWriteFirmwareFileOperation : public TFileOperation {
public:
    using TFileOperation::TFileOperation;
    void Execute() override;
};

class TWriteMemoryFileOperation : public TFileOperation {
public:
    using TFileOperation::TFileOperation;
    void Execute() override;
};

class TReadMemoryFileOperation : public TFileOperation {
public:
    using TFileOperation::TFileOperation;
    void Execute() override;
};

class TReadFirmwareFileOperation : public TFileOperation {
public:
    using TFileOperation::TFileOperation;
    void Execute() override;
};
