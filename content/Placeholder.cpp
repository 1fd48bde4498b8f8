// placeholder until the content code lands
