#include "platform/system/ToolProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace platform {

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder) {
    QStringList list;
    for (const std::string& argument : arguments)
        list.append(QString::fromStdString(argument));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ZIPOPT", "ZIP", "UNZIP", "UNZIPOPT", "ZIPINFO", "ZIPINFOOPT"})
        environment.remove(QString::fromLatin1(name));

    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(list);
    process.setProcessEnvironment(environment);
    if (!workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(workingFolder));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);

    ToolResult result;
    if (!process.waitForStarted(-1))
        return result;
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    result.output.assign(output.begin(), output.end());
    result.ended = process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::Crashed;
    result.exitCode = result.ended ? process.exitCode() : -1;
    return result;
}

}  // namespace platform
