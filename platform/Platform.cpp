// The platform library's sources live in its sub-folders.
