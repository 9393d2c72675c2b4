// TRV_UserMessage: the words a person reads for a message of the libraries.
// Their messages name the class and method that failed ("TRV_ConfigObj::Load:
// Cannot open file (ERR:100113) - /x") for the debug log; a message box, the
// message console and the server's log view show the text without the
// code's names, and an error number as its description ("Cannot open file
// (Path or file not found) - /x"). A text without such parts comes back as
// it is. Any thread.
#pragma once

#include <QString>

QString TRV_UserMessage(const QString& text);
