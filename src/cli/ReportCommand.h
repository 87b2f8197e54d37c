// veltrano-cli report: the commissioning sheet of a project, as a PDF or as data. Drawing its
// text needs QtGui's application object, made on the offscreen platform for this command only.
#pragma once

#include <QCoreApplication>

#include <memory>

namespace cli {

// The application object for the command line in argv: QtGui's, without a display, for
// "report"; QtCore's for everything else.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv);

} // namespace cli
