// The records store reaching up to the match.
#include "match/match_ports.h"
#include "records/records_store.h"
