/* The modules the game's font needs: an OpenType font with CFF outlines
   (the sfnt container, the CFF driver and its PostScript helpers), drawn
   anti-aliased. The game asks for normal hinting, which the CFF driver
   does itself, so the auto-hinter never runs; no other font format, no
   monochrome or SDF rendering. Replaces freetype's own list in the build. */
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
