// Keeps the quorvel library non-empty while its folders fill up.
