#pragma once

#include <QString>

// A small tmpfs mounted on a folder for one test and unmounted with the object. Mounting
// needs root; Error() says why it failed.
class TSmallDisk {
public:
    TSmallDisk(const QString& folder, int sizeKb);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    const QString& Error() const { return error_; }
    const QString& Folder() const { return folder_; }
    QString Path(const QString& name) const { return folder_ + QLatin1Char('/') + name; }

    // Takes every free byte with a filler file; Free gives them back.
    void Fill();
    void Free();
    // Remounts the disk read-only or writable again.
    void SetReadOnly(bool readOnly);

private:
    QString folder_;
    QByteArray options_;
    bool mounted_ = false;
    QString error_;
};
