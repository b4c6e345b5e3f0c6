#pragma once
// Print jobs handed to the CUPS scheduler. A printout is rendered to a PDF
// file first; the file then goes to the queue as one job, and the
// scheduler's answer is checked: a queue that refuses the job, a job the
// scheduler cancels or aborts at once, or a lost connection is a failure.

#include <QString>

namespace print {

// Sends the PDF file `pdf` to the queue called exactly `printer` as a job
// titled `title`, `copies` times. Returns once the scheduler has accepted
// the job (it may still be waiting to print). False, with `error` holding
// the scheduler's own explanation, when it was refused.
bool submitPdfJob(const QString &printer, const QString &pdf, const QString &title, int copies, QString *error);

}  // namespace print
