// The layer is filled unit by unit; this keeps the library target valid until then.
