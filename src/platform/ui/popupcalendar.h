#pragma once
// The pop-up calendar of the document editors: hidden until its button opens
// it under a date box, it grows from nothing by 250 twips on each tick of its
// timer (every 60 ms) up to its full height; picking a day (click or Enter)
// hides it again, back to no height, and reports the day.

#include <QCalendarWidget>
#include <QDate>

class QTimer;

namespace ui {

class PopupCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    // 3500 twips wide, `heightTwips` high once grown.
    PopupCalendar(const QString &objectName, int heightTwips, QWidget *parent);

    // Opens under `box` (a widget of the calendar's parent window) on `day`.
    void openUnder(QWidget *box, const QDate &day);
    // The timer that grows it.
    QTimer *timer() const { return timer_; }

signals:
    void picked(const QDate &day);

private:
    void grow();
    void pick();
    int twips(int value) const;

    QTimer *timer_;
    int height_;
};

}  // namespace ui
