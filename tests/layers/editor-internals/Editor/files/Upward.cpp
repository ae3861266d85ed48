// The editor opens a foreign file and records through the session, not the rooms below it;
// the database itself it may name.
#include "Host/convert/DxfInPlace.h"
#include "Host/records/GapDatabase.h"
#include "Host/records/Recorder.h"
#include "Host/session/DrawingFormats.h"
