// SDL platform (filled in next)
