#include "device/HidReports.h"

#include <algorithm>

namespace HidReports {

namespace {

constexpr char ReportID = 0;
// STX, LEN and CRC around the LEN bytes of an answer frame.
constexpr int FrameOverhead = 3;

int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

} // namespace

QList<QByteArray> CutFrame(const QByteArray& frame, int reportLength) {
    const int chunkSize = reportLength - 1;
    QList<QByteArray> buffers;
    for (qsizetype offset = 0; offset < frame.size(); offset += chunkSize) {
        QByteArray chunk = frame.mid(offset, chunkSize);
        chunk.append(chunkSize - chunk.size(), '\0');
        buffers.append(ReportID + chunk);
    }
    return buffers;
}

int ReportsForAnswer(int reportLength, int len) {
    // Two bytes more than the frame needs: the count the keyboards were built against.
    return std::max(1, CeilDiv(len + FrameOverhead + 2, reportLength - 1));
}

QByteArray ReadAnswer(int reportLength, const std::function<QByteArray(int index)>& readReport) {
    QByteArray answer = readReport(0).mid(1);
    if (answer.size() <= 1)
        return {};
    const int len = static_cast<uint8_t>(answer[1]);
    for (int i = 1; i < ReportsForAnswer(reportLength, len); ++i)
        answer.append(readReport(i).mid(1));
    answer.truncate(len + FrameOverhead);
    return answer;
}

} // namespace HidReports
