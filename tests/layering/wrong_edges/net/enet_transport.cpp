// A network link on Qt's sockets that reaches into the shell: refused twice.
#include <QtNetwork/QUdpSocket>

#include "match/match_input.h"
#include "ui/game_shell.h"
