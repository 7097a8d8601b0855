// The one source of each target that only compiles a precompiled header for others to reuse.
