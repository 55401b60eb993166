// The match reaching up to the shell; the records beside it are fine.
#include "records/records_store.h"
#include "ui/main_window.h"
