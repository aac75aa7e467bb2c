// Intentionally empty: the targets of this project are never built.
