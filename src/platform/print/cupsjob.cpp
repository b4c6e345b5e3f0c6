/*
 * Turns a finished PDF file into one CUPS job: creates the job, streams the file into it as its
 * single document, then asks the scheduler what became of it. The steps share the job number and
 * the default CUPS connection, and the start, write and finish calls must keep their order. Once
 * the job exists, a failure while sending is followed by a cancel request, so that no half-sent
 * job stays in the queue.
 */
#include "platform/print/cupsjob.h"

#include <QFile>
#include <cups/cups.h>
#include <memory>

namespace print {

namespace {

QString lastCupsError() { return QString::fromUtf8(cupsLastErrorString()); }

// The job's state as the scheduler keeps it, or 0 when it cannot be read;
// `message` receives the scheduler's note on the job, if any.
int jobState(int job, QString *message)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const wanted[] = {"job-state", "job-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    // cupsDoRequest frees the request itself, so only the response needs an owner here.
    std::unique_ptr<ipp_t, decltype(&ippDelete)> response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), ippDelete);
    // Statuses up to IPP_STATUS_OK_CONFLICTING are the successful ones, ignored or conflicting
    // attributes included. The result 0 can stand for failure because IPP job states start at 3
    // (pending).
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return 0;
    if (ipp_attribute_t *note = ippFindAttribute(response.get(), "job-state-message", IPP_TAG_TEXT))
        *message = QString::fromUtf8(ippGetString(note, 0, nullptr));
    ipp_attribute_t *state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
    return state ? ippGetInteger(state, 0) : 0;
}

}  // namespace

bool submitPdfJob(const QString &printer, const QString &pdf, const QString &title, int copies, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());

    const QByteArray name = printer.toUtf8();
    int numOptions = 0;
    cups_option_t *options = nullptr;
    if (copies > 1)
        numOptions = cupsAddOption("copies", QByteArray::number(copies).constData(), numOptions, &options);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.toUtf8().constData(), numOptions, options);
    cupsFreeOptions(numOptions, options);
    if (job == 0)
        return fail(lastCupsError());

    // For a job that already exists. The reason arrives as a finished string, so the cancel
    // request cannot overwrite the CUPS error that explains the failure.
    const auto abandon = [&](const QString &why) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail(why);
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.toUtf8().constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return abandon(lastCupsError());
    // Pieces of at most 65536 bytes keep memory use independent of the file's size: 150000 bytes
    // go as 65536, 65536 and 18928.
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
            return abandon(file.errorString());
        }
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), size_t(chunk.size())) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
            return abandon(lastCupsError());
        }
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_CONFLICTING)
        return abandon(lastCupsError());

    // Accepted unless the scheduler has already thrown the job away.
    QString note;
    const int state = jobState(job, &note);
    if (state == 0)
        return fail(lastCupsError());
    // The scheduler's own note is preferred as the explanation; the fixed text only fills in when
    // it gave none.
    if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
        return fail(note.isEmpty() ? QStringLiteral("el trabajo %1 ha sido anulado").arg(job) : note);
    return true;
}

}  // namespace print
