// BMP export (filled in with the encoders).
