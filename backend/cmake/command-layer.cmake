# The command layer: filled in with its library, the request harness and tests.
