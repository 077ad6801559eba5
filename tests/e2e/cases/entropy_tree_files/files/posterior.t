#NEXUS
[ID: 4021987653]
[ A posterior sample as Bayesian tree samplers write it: a TRANSLATE table, unrooted trees
  with branch lengths, one with node annotations in comments. gen.1000, gen.2000 and
  gen.5000 are one unrooted tree with its root written in three places. ]
begin trees;
   translate
       1 Homo_sapiens,
       2 Pan_troglodytes,
       3 Pan_paniscus,
       4 Gorilla_gorilla,
       5 Pongo_abelii,
       6 Pongo_pygmaeus,
       7 Hylobates_lar,
       8 Macaca_mulatta;
   tree gen.0 = [&U] (1:0.1,((2:0.05,5:0.05):0.06,4:0.12):0.03,((3:0.06,6:0.06):0.15,(7:0.3,8:0.4):0.1):0.07);
   tree gen.1000 = [&U] (7:0.3,8:0.4,(((1:0.08,(2:0.05,3:0.05):0.06):0.07,4:0.15):0.1,(5:0.06,6:0.06):0.15):0.1);
   tree gen.2000 = [&U] ((1:0.08,(2:0.05,3:0.05):0.06):0.07,4:0.15,((5:0.06,6:0.06):0.15,(7:0.3,8:0.4):0.1):0.1);
   tree gen.3000 = [&U] (7:0.3,8:0.4,((((1:0.08,2:0.05):0.06,3:0.05):0.07,4:0.15):0.1,(5:0.06,6:0.06):0.15):0.1);
   tree gen.4000 = [&U] (7[&rate=1.02]:0.31,8[&rate=0.98]:0.38,(((1[&rate=1.0]:0.08,(2:0.05,3:0.05)[&prob=0.97]:0.06):0.07,4:0.15):0.1,(6:0.06,5:0.06):1.5e-1):0.1);
   tree gen.5000 = [&U] ((7:0.3,8:0.4):0.05,(((1:0.08,(2:0.05,3:0.05):0.06):0.07,4:0.15):0.1,(5:0.06,6:0.06):0.15):0.05);
end;
