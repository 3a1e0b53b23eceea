// The wire records of the services land here; a static library needs one source until then.
