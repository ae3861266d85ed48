// The editor runs no verb of the host's command line.
#include "Host/cli/BatchVerbs.h"
#include "Host/session/HostSession.h"
