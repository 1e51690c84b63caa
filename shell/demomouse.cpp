#include "demomouse.h"

#include "virtualmouse.h"

#include <QStringList>

bool DemoMouse::configure(VirtualMouse& mouse, QString* error)
{
    mouse.setWireLog(qEnvironmentVariable("Q7_WIRE_LOG"));
    const QStringList faults =
        qEnvironmentVariable("Q7_VIRTUAL_FAULTS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& entry : faults) {
        const QString fault = entry.trimmed().section(QLatin1Char('='), 0, 0);
        bool numeric = false;
        const int n = entry.section(QLatin1Char('='), 1).trimmed().toInt(&numeric);
        if (fault == QLatin1String("absent"))
            mouse.setPresent(false);
        else if (fault == QLatin1String("write-errors"))
            mouse.setWriteErrors(true);
        else if (fault == QLatin1String("stall-reads"))
            mouse.setStallReads(true);
        else if (fault == QLatin1String("unplug-after") && numeric && n >= 0)
            mouse.setUnplugAfter(n);
        else if (fault == QLatin1String("latency") && numeric && n >= 0 && n <= 10000)
            mouse.setLatencyMs(n);
        else {
            if (error)
                *error = QStringLiteral("unknown fault in Q7_VIRTUAL_FAULTS: %1").arg(entry);
            return false;
        }
    }
    return true;
}
