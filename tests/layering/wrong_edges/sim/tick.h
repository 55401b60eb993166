// A rules file as it must not be: the simulation reaching up to the opponent,
// and Qt.
#include <QString>
#include "opponent/opponent.h"
#include "sim/rink_model.h"
