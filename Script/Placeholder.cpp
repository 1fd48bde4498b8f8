// placeholder until the game code lands
