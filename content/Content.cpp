// Scene and template builders register here.
