/*
 * Opens a pseudo-terminal pair and reads from the master end what a program writes to the slave's
 * name. The slave stays open here as well, so that the master does not report an error when the
 * program closes its own end.
 */
#include "pty.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        // With both at -1, isOpen() is false and the destructor closes nothing.
        master_ = slave_ = -1;
        return;
    }
    // Without raw mode the terminal would change the bytes, such as "\n" into "\r\n".
    termios raw{};
    if (tcgetattr(slave_, &raw) != 0 || (cfmakeraw(&raw), tcsetattr(slave_, TCSANOW, &raw)) != 0) {
        close(slave_);
        close(master_);
        master_ = slave_ = -1;
        return;
    }
    name_ = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    if (slave_ >= 0)
        close(slave_);
    if (master_ >= 0)
        close(master_);
}

QByteArray PseudoTerminal::read(int count)
{
    QByteArray got;
    pollfd p{master_, POLLIN, 0};
    while (got.size() < count && poll(&p, 1, 2000) > 0) {
        char buf[16];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, n);
    }
    return got;
}

bool PseudoTerminal::moreWithin(int ms)
{
    pollfd p{master_, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}
