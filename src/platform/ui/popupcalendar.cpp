/*
 * Drives the calendar with one timer: openUnder() places the widget and starts it, grow() shows
 * and enlarges the widget tick by tick, and pick() stops it, even halfway, before reporting the
 * day.
 */
#include "platform/ui/popupcalendar.h"

#include <QLocale>
#include <QTimer>

namespace ui {

PopupCalendar::PopupCalendar(const QString &objectName, int heightTwips, QWidget *parent)
    : QCalendarWidget(parent), timer_(new QTimer(this)), height_(heightTwips)
{
    setObjectName(objectName);
    setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    hide();
    setFixedSize(twips(3500), 0);
    connect(this, &QCalendarWidget::clicked, this, &PopupCalendar::pick);
    connect(this, &QCalendarWidget::activated, this, &PopupCalendar::pick);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(60);
    connect(timer_, &QTimer::timeout, this, &PopupCalendar::grow);
}

// There are 1440 twips to the inch, and the division drops the fraction: at 96 dots per inch, 3500
// twips give 233 pixels.
int PopupCalendar::twips(int value) const { return value * logicalDpiX() / 1440; }

void PopupCalendar::openUnder(QWidget *box, const QDate &day)
{
    setSelectedDate(day);
    move(box->mapTo(parentWidget(), QPoint(0, box->height())));
    setFixedSize(twips(3500), 0);
    raise();
    timer_->start();
}

void PopupCalendar::grow()
{
    show();
    raise();
    // The last step is cut to the full height; the tick after it stops the timer.
    if (height() < twips(height_))
        setFixedHeight(qMin(height() + twips(250), twips(height_)));
    else
        timer_->stop();
}

void PopupCalendar::pick()
{
    timer_->stop();
    hide();
    setFixedSize(twips(3500), 0);
    emit picked(selectedDate());
}

}  // namespace ui
